#include "Logging.h"

Q_LOGGING_CATEGORY(lcUi, "vethmora.ui")
