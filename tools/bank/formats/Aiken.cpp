#include "formats/Aiken.h"
