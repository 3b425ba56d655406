#pragma once

#include <QByteArray>

#include "value/value.h"

// Reads JSON text into a Value, keeping integers and reals apart: a number written with a decimal
// point or an exponent is a real, any other an integer. Object keys keep their order. Throws
// std::runtime_error with the offset on malformed text or nesting deeper than 64.
Value valueFromJson(const QByteArray& text);
