#pragma once

// Registers the help texts: the resources are linked from a
// static library, so nothing would pull them in by itself.
void initInfoResources();
