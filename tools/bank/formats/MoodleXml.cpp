#include "formats/MoodleXml.h"
