#include "Skins.h"
