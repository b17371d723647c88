#pragma once

#include <QString>

// The training room the user joined last, kept with the user's settings so
// the program joins it again at its next start. Its address is kept without
// any password.
namespace roomsetting {

QString remembered();
void remember(const QString &address);

} // namespace roomsetting
