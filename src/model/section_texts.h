#pragma once

#include "formats/value_texts.h"
#include "model/record.h"

namespace tabulex::model {

// Hands a reader's value fields over to their section, with what they are known to be.
inline void keep_texts(Section& section, ValueTexts& texts) {
  section.textWidth = texts.width();
  section.plainTexts = texts.plain();
  section.longestText = texts.longest();
  section.texts = texts.take();
}

}  // namespace tabulex::model
