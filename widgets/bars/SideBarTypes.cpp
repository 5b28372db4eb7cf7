/*
 * Throws std::out_of_range, writing the index over the first "%d" of the translated text when that
 * text has one.
 */
#include "widgets/bars/SideBarTypes.h"

#include "widgets/bars/BarTexts.h"

namespace zyn {

void SideBarListIndexError(int index) {
  std::string text = BarText(kSideBarListIndexError);
  if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(index));
  throw std::out_of_range(text);
}

}  // namespace zyn
