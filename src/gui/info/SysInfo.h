#pragma once

#include "core/platform/Registry.h"

#include <QString>

class Launcher;
class Prompts;
class QWidget;

// Finding and starting the operating system's system information tool.
namespace sysinfo {

inline constexpr char kUnavailable[] = "System Information Is Unavailable At This Time";

// Reads the value subKeyRef of the key keyName under keyRoot as text into keyVal.
// A string value gives its text, a 32-bit number "&h" and its hexadecimal
// digits, any other type leaves keyVal as it was. Returns false, with keyVal
// empty, when the key cannot be opened or the value cannot be read.
bool getKeyValue(Registry &registry, Registry::Key keyRoot, const QString &keyName, const QString &subKeyRef,
                 QString &keyVal);

// Starts the tool named in the registry; when there is none, or it does not
// start, says so in a message box over parent.
void startSysInfo(Registry &registry, Launcher &launcher, Prompts &prompts, QWidget *parent);

} // namespace sysinfo
