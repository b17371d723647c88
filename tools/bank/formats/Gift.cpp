#include "formats/Gift.h"
