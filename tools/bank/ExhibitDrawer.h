#pragma once

#include "BankSource.h"

#include <QImage>

// Draws an exhibit picture: a network topology (nodes, links, notes) on a
// canvas of the given size, or a terminal with its lines on a canvas sized to
// the text. The same description always gives the same pixels.
namespace banktool {

// router, switch, l3switch, firewall, server, host, cloud, ap, storage.
bool isKnownNodeKind(const QString &kind);

// The picture, white background, ARGB32. Content that does not fit (a node
// off the canvas or under the title bar, a label over a node, notes over a
// node, a title cut short) is reported as warnings when warnings is given.
QImage drawExhibit(const Exhibit &exhibit, QList<Diagnostic> *warnings = nullptr);

} // namespace banktool
