#pragma once
// The built-in code samples offered by "Open Code Sample": one for each mode, plus a plain text.
// Opening one makes a new document with the sample's name and no path (modEditor).

#include <string>

namespace pennix {

inline constexpr int kCodeSampleCount = 5;

// The menu caption of sample 0..4 ("Python: Sine Wave Plot"); "" for any other index.
std::string CodeSampleCaption(int index);
// The document name of sample 0..4 ("Sine Wave Plot.py"); "" for any other index.
std::string CodeSampleName(int index);
// The sample's text, each line followed by one carriage return (the document's own line end);
// "" for any other index. Only characters a document may hold (32..126 and carriage return).
std::string CodeSampleText(int index);

}  // namespace pennix
