/*
 * Formats and parses the names shown for objects, addresses and channels, and builds the standard
 * input-flag links of an input. The name helpers depend on their arguments alone. The one
 * exception is FormatStmChannelName, which runs its leading format through the translation table
 * and checks it with FormatItems before filling it. AddInputFlagLinks creates one link per row of
 * a fixed table and adds it only where no equal link exists yet.
 */
#include "model/GlobalRoutines.h"

#include "model/Kanal.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Translator.h"

#include <cstdio>
#include <vector>

namespace zyn {

namespace {

// Fills a format's conversions in their order: "d" items (flags, width, precision) with the
// numbers, "s" items with the texts; "%%" is a percent sign. False when the format's items are
// not exactly the kinds given, so a translated format can never read a wrong argument.
bool FormatItems(const std::string& format, const std::string& kinds, const std::vector<long long>& numbers,
                 const std::vector<std::string>& texts, std::string& out) {
  out.clear();
  size_t item = 0, number = 0, text = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < format.size() && std::string("-0123456789.").find(format[end]) != std::string::npos) ++end;
    // A format with more conversions than kinds, or with a letter other than the one expected,
    // fails here. With kinds "dsd", numbers {3, 12} and text "AB", the format
    // "STM.%2.2d.%s.%2.2d." gives "STM.03.AB.12.".
    if (end >= format.size() || item >= kinds.size() || format[end] != kinds[item]) return false;
    const std::string conversion = format.substr(i, end - i);
    char piece[512];
    int n = -1;
    if (kinds[item] == 'd')
      n = std::snprintf(piece, sizeof piece, (conversion + "lld").c_str(), numbers[number++]);
    else
      n = std::snprintf(piece, sizeof piece, (conversion + "s").c_str(), texts[text++].c_str());
    // A piece of 512 characters or more fails instead of being cut.
    if (n < 0 || static_cast<size_t>(n) >= sizeof piece) return false;
    out += piece;
    ++item;
    i = end;
  }
  // Fewer conversions than kinds also fail, so every argument is used exactly once.
  return item == kinds.size();
}

}  // namespace

int ParseNumberAfterDot(const std::string& text) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return -1;
  return StrToInt(text.substr(dot + 1));
}

std::string FormatObjectName(const std::string& prefix, int number, int width) {
  return prefix + "." + ZeroPad(number, width);
}

std::string FormatAddressItem(int address, const std::string& prefix, int maximum) {
  return prefix + "." + ZeroPad(address, maximum >= 100 ? 3 : 2);
}

std::string FormatChannelName(const std::string& prefix, int address, int number, const std::string& name, int digits) {
  if (digits < 0 || digits > 20) return ModelTranslate("Error");
  return prefix + "." + ZeroPad(address, 2) + "." + ZeroPad(number, digits) + "-" + name;
}

std::string FormatStmChannelName(int stmAdresse, const std::string& kennung, int modulAdresse,
                                 const std::string& channelName, int digits, int channelAddress) {
  if (digits < 0 || digits > 20) return ModelTranslate("Error");
  // The whole leading format passes the translation table.
  std::string text;
  if (!FormatItems(TranslateText("STM.%2.2d.%s.%2.2d."), "dsd", {stmAdresse, modulAdresse}, {kennung}, text))
    return ModelTranslate("Error");
  return text + ZeroPad(channelAddress, digits) + "-" + channelName;
}

std::string AddressDipText(int address) {
  std::string text;
  // Bit 0 comes first: address 6 gives "01100". Only five bits are shown, so address 33 reads the
  // same as 1.
  for (int bit = 0; bit < 5; ++bit) text.push_back((address & (1 << bit)) ? '1' : '0');
  return text;
}

void SplitNameValue(std::string& text, std::string& rest) {
  size_t at = text.find(':');
  if (at == std::string::npos) at = text.find('#');
  if (at == std::string::npos) {
    rest.clear();
    return;
  }
  // The separator starts the rest, and both parts are trimmed. A ':' anywhere wins over an earlier
  // '#'.
  rest = Trim(text.substr(at));
  text = Trim(text.substr(0, at));
}

int TakeNumberPrefix(std::string& text) {
  const size_t percent = text.find('%');
  // Without a percent sign the text stays unchanged and -1 is returned. For "12%Text" the result
  // is StrToInt("12") and the text becomes "Text".
  if (percent == std::string::npos) return -1;
  const int number = StrToInt(text.substr(0, percent));
  text = text.substr(percent + 1);
  return number;
}

std::vector<std::string> FreeAddressItems(const std::vector<uint8_t>& flags, const std::string& prefix, int current,
                                          int maximum, int minimum, int& selected) {
  std::vector<std::string> items;
  selected = -1;
  for (int a = minimum; a <= maximum; ++a) {
    const size_t at = static_cast<size_t>(a - minimum);
    // flags is indexed from minimum, and an address beyond its end counts as taken. Example:
    // minimum 1, maximum 4, flags {0,1,0,1} and current 2 list 1, 2 and 3 with selected 1. The
    // current address is listed even when taken, and a current outside the range leaves selected
    // at -1.
    const bool free = at < flags.size() && flags[at] == 0;
    if (!free && a != current) continue;
    if (a == current) selected = static_cast<int>(items.size());
    items.push_back(FormatAddressItem(a, prefix, maximum));
  }
  return items;
}

int AddInputFlagLinks(TEingang& input, int stmAdresse, bool generated, TVerbindungsListe* dest) {
  const TModul* modul = input.Modul;
  if (modul == nullptr) return 0;
  struct Row {
    int event;
    const char* eventText;
    int command;
    const char* commandText;
  };
  static const Row kRows[] = {{2, "Ein > 0 Sek", 0, "Eingangsmerker setzen"},
                              {3, "Aus < 1 Sek", 1, "Eingangsmerker löschen"},
                              {5, "Aus > 1 Sek", 1, "Eingangsmerker löschen"}};
  int added = 0;
  for (const Row& row : kRows) {
    auto link = std::make_unique<TVerbindung>(generated);
    link->SetKind(0);
    TLinkEndpoint source = link->Source();
    source.SetObjType(modul->BasisKlasse);
    source.SetStmNummer(stmAdresse);
    source.SetModulKennung(modul->ModulKennung);
    source.SetModulAdresse(modul->Adresse());
    source.SetKanalNummer(input.Adresse());
    source.SetShift(modul->EinShift);
    source.SetFunctionNumber(row.event);
    source.SetFunctionText(ModelTranslate(row.eventText));
    TLinkEndpoint target = link->Target();
    target.SetObjType(modul->BasisKlasse + 8);
    target.SetStmNummer(stmAdresse);
    target.SetModulKennung(modul->ModulKennung);
    target.SetModulAdresse(modul->Adresse());
    target.SetKanalNummer(input.Adresse());
    target.SetShift(modul->AusShift);
    target.SetFunctionNumber(row.command);
    target.SetFunctionText(ModelTranslate(row.commandText));
    // A link equal by IndexOfText to one the input already has is skipped, and so is one already
    // in dest. When dest is given, the new links go there and the input's own links are left
    // unchanged.
    if (input.Verbindungen().IndexOfText(link.get()) >= 0) continue;
    if (dest != nullptr) {
      if (dest->IndexOfText(link.get()) >= 0) continue;
      dest->Add(std::move(link));
      ++added;
      continue;
    }
    input.Verbindungen().Add(std::move(link));
    ++added;
  }
  return added;
}

}  // namespace zyn
