#include "services/transport/Q7Error.h"

Q7Error::~Q7Error() = default;
