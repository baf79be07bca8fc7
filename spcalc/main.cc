#include "common/console.h"
#include "spcalc/spine/session.h"

int main() {
  return common::run_program([](common::Console& console) {
    spcalc::Session session(console);
    return session.run();
  });
}
