#include "Logging.h"

Q_LOGGING_CATEGORY(lcCore, "vethmora.core")
