#include "SqlScript.h"
