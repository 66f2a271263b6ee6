#include "services/transport/TransportFaultInjector.h"

TransportFaultInjector* TransportFaultInjector::getInstance()
{
    static TransportFaultInjector* const instance = new TransportFaultInjector();
    return instance;
}
