#include "formats/Markdown.h"
