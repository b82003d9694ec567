#include <cstdio>
#include "luntram/ladder_command.h"
#include "luntram/format.h"
#include "luntram/parse.h"
int main() {
  luntram::InitFloatingPoint();
  return 0;
}
