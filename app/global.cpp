#include "global.h"

QStringList Global::arguments;

QCoro::Task<> Global::init() { co_return; }
