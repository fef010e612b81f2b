#include "Localization.h"
