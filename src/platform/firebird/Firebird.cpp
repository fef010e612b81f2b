#include "Firebird.h"
