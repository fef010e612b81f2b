#include "DataCheck.h"
