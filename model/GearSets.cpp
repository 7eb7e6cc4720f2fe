/*
 * Two fixed lists of gear-set texts, each a name, slash-separated gear ratios and a final drive
 * after "diff:". Each list is built once, on its first call, as a function-local static and
 * returned by reference, so every caller shares one vector. The finder's FactorySets reads the
 * first list, then the second, through ReadGearSetItem.
 */
#include "model/GearSets.h"

const std::vector<std::string>& StandardGearSets() {
  // A function-local static is initialised once even when threads call in together, and it lives
  // until the program ends.
  static const std::vector<std::string> wrk = {
      "Z3 1.9 '96-'98 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.45",
      "Z3 2.3 '99-'00 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.15",
      "Z3 2.5i '01-'02 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.46",
      "Z3 2.8 '97-'00 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.15",
      "Z3 3.0 '01-'02 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.07",
      "Z3M 3.2 S52 '98-'00 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.23",
      "Z3M 3.2 S54 '01-'02 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.15",
      "Z3 1.9 '96-'98 4sp auto  2.86/1.62/1.00/0.72  diff:  4.44",
      "Z3 2.3 '99-'00 4sp auto  2.86/1.62/1.00/0.72  diff:  4.27",
      "Z3 2.5i '01-'02 5sp auto  3.45/2.21/1.59/1.00/0.76  diff:  3.64",
      "Z3 2.8 '97-'00 4sp auto  2.86/1.62/1.00/0.72  diff:  4.10",
      "Z3 3.0 '01-'02 5sp auto  3.45/2.21/1.59/1.00/0.76  diff:  3.46",
      "128i 6sp man  4.323/2.456/1.659/1.230/1.000/0.848  diff:  3.23",
      "128i 6sp auto  4.065/2.371/1.551/1.157/0.853/0.674  diff:  3.73",
      "135i 6sp man  4.055/2.396/1.582/1.192/1.000/0.872  diff:  3.08",
      "135i 6sp auto  4.171/2.340/1.521/1.143/0.867/0.691  diff:  3.46",
      "M3 E46 '01-'05 6sp man 4.23/2.53/1.67/1.23/1.00/0.83 diff:  3.62",
      "330i E46 '01-'05 6sp man 4.35/2.50/1.66/1.23/1.00/0.85 diff:  2.93",
      "M3 E90 '06-'11 6sp man 4.06/2.40/1.58/1.19/1.00/0.87 diff:  3.85",
  };
  return wrk;
}

// Sources in docs/ACCELERATION.md.
const std::vector<std::string>& FinderOnlyGearSets() {
  // FinderCandidates adds a set with its own final only when FinalRatio is above 0, so a set read
  // with a final of 0 runs only on the swept finals.
  static const std::vector<std::string> wrk = {
      "M3 E92 '08-'13 7sp DCT  4.780/2.933/2.153/1.678/1.390/1.203/1.000  diff:  3.154",
      "ZF 8HP '09- 8sp auto  4.714/3.143/2.106/1.667/1.285/1.000/0.839/0.667  diff:  0",
  };
  return wrk;
}
