// The 80-bit extended value and the checked arithmetic of the ladder.
//
// Two backends give the same bits: the x87 unit itself (long double, one
// instruction per operation) and a portable software one; CMake picks one
// (LUNTRAM_EXTENDED) and compiles the rest of the core once against this
// interface. Each provides, in namespace luntram:
//   Extended           a value type built from integers, with unary minus,
//                      the comparisons, and + - * / rounded once to nearest,
//                      ties to even, at 64 bits, faults ignored;
//   Add Sub Mul Div    the same operations, checked: an invalid operation,
//                      a division by zero or an overflow throws EInvalidOp,
//                      EZeroDivide or EOverflow before its result reaches the
//                      caller; underflow, denormal and inexact pass silently;
//   BitsOf FromBits    the value to and from its ExtendedBits image;
//   InitFloatingPoint  resets the unit to the program's state (start-up and
//                      after every failure);
// and in namespace luntram::detail:
//   MakeExtended(m, e)       the constant m * 2^e (normal range), at compile time;
//   Abs IsFinite IsInfinite  quiet: they neither trap nor touch the flags;
//   RoundToInteger(x)        to nearest, ties to even, |x| < 2^63;
//   LoadProgramControlWord   puts the program's rounding in force;
//   FloatingPointScope       loads the program's environment for its lifetime
//                            and gives the caller's back, flags clear;
//   ProgramEnvironmentLoaded whether the program's rounding is in force and
//                            no fault flag is set.
#pragma once

#include "luntram/extended_backend.h"
#include "luntram/extended_bits.h"
