// Array elements, NAME(indices): reading and writing one element.
//
// The cursor stands on the indexed operand (its name is the token, its
// indices the group after it).
#pragma once

#include "expr/scanner.h"

namespace rt {

// Pushes the element. Until arrays exist: 148 (FEATUREREMOVED) with the
// array's name as error text, pushing nothing.
Code readElement(const ExpCursor& element);
// Writes the value on top of the string area, which stays there. Until
// arrays exist: 148 with the array's name as error text.
Code writeElement(const ExpCursor& element);

}  // namespace rt
