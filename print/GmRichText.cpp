/*
 * Converts between Qt text documents and a reduced form of RTF, and draws ranges of rich text for
 * printing. RtfFromDocument writes each text fragment as its own group carrying font, size, style
 * and colour, and builds the font and colour tables it refers to. TRtfReader parses RTF in one
 * pass, keeping a stack of group states and collecting runs of equally formatted characters before
 * inserting them at a cursor. TGmRichEdit wraps a document: StreamInRtf inserts at a stored
 * position and moves that position past the new text, and FormatRange lays out a copy of a
 * character range and draws it scaled into a rectangle, returning the index where the next
 * rectangle should continue. The memo list makes rich edits and saves each one as a kind flag
 * followed by its RTF as a block.
 */
#include "print/GmRichText.h"

#include "model/base/Cp1252.h"
#include "model/base/Streams.h"
#include "print/GmFuncs.h"
#include "print/GmResource.h"
#include "print/GmStream.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <cstdio>
#include <map>

namespace zyn {

namespace {

constexpr int kLayoutPpi = 600;  // rich text is laid out at this resolution, then scaled
// Deepest group nesting the reader follows.
constexpr size_t kMaxDepth = 200;

std::string Escape(const QString& text) {
  std::string out;
  for (QChar qc : text) {
    const char16_t u = qc.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == 0x2028) {
      out += "\\line ";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else {
      const int b = CodePointToAnsi(u);
      char buf[24];
      if (b >= 0x80)
        std::snprintf(buf, sizeof buf, "\\'%02x", b);
      else
        std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(u)));
      out += buf;
    }
  }
  return out;
}

}  // namespace

// Each block becomes a paragraph separated by \par, and each fragment becomes a braced group with
// a font index, a size in half points (10.5 pt gives \fs21), style flags and, when set, a colour
// index. The tables are assembled only after the body, because writing the body is what fills
// them.
std::string RtfFromDocument(const QTextDocument& doc) {
  std::vector<QString> fonts;
  std::vector<QColor> colours;
  // Zero-based position of the family, appended when new, so \deff0 names the first family used.
  auto fontIndex = [&](const QString& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i] == f) return static_cast<int>(i);
    fonts.push_back(f);
    return static_cast<int>(fonts.size() - 1);
  };
  // One-based, because the colour table opens with an empty entry (the ';' right after \colortbl)
  // that stands for the automatic colour.
  auto colourIndex = [&](const QColor& c) {
    for (size_t i = 0; i < colours.size(); ++i)
      if (colours[i] == c) return static_cast<int>(i + 1);
    colours.push_back(c);
    return static_cast<int>(colours.size());
  };
  const QFont base = doc.defaultFont();
  std::string body;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b != doc.begin()) body += "\\par\n";
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const QTextCharFormat cf = fr.charFormat();
      const QFont f = cf.font();
      // A fragment without its own point size takes the document's default.
      const double pt = cf.fontPointSize() > 0 ? cf.fontPointSize() : base.pointSizeF();
      body +=
          "{\\f" + std::to_string(fontIndex(f.family())) + "\\fs" + std::to_string(static_cast<int>(GmRound(pt * 2)));
      if (f.bold()) body += "\\b";
      if (f.italic()) body += "\\i";
      if (f.underline()) body += "\\ul";
      if (f.strikeOut()) body += "\\strike";
      if (cf.hasProperty(QTextFormat::ForegroundBrush))
        body += "\\cf" + std::to_string(colourIndex(cf.foreground().color()));
      body += " " + Escape(fr.text()) + "}";
    }
  }
  // An empty document still gets a one-entry font table, so \deff0 refers to a font.
  if (fonts.empty()) fonts.push_back(base.family());
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) rtf += "{\\f" + std::to_string(i) + "\\fnil " + Escape(fonts[i]) + ";}";
  rtf += "}";
  if (!colours.empty()) {
    rtf += "{\\colortbl;";
    for (const QColor& c : colours)
      rtf += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
             std::to_string(c.blue()) + ";";
    rtf += "}";
  }
  return rtf + "\n" + body + "}";
}

namespace {

// Where characters go: into the document, into font names, into the colour table, or nowhere.
enum class TDest { Text, FontTable, ColourTable, Skip };

// One state per open group: '{' copies the top state and '}' drops it, so format changes made
// inside a group end with that group.
struct TState {
  QTextCharFormat fmt;
  TDest dest = TDest::Text;
  int ucSkip = 1;
};

class TRtfReader {
 public:
  // The position is clamped to the highest position a cursor on this document accepts.
  TRtfReader(QTextDocument& doc, int position, bool keepFormat) : fCursor(&doc), fKeep(keepFormat) {
    fCursor.setPosition(std::clamp(position, 0, doc.characterCount() - 1));
  }

  // Returns the cursor position after the inserted text.
  int Read(const std::string& rtf) {
    fStack.push_back(TState{});
    size_t i = 0;
    int pendingSkip = 0;
    while (i < rtf.size() && !fStack.empty()) {
      const char c = rtf[i];
      if (c == '{') {
        ++i;
        // A group opened at 200 levels deep stops reading altogether; the text read so far is
        // still flushed below.
        if (fStack.size() >= kMaxDepth) break;
        fStack.push_back(fStack.back());
        continue;
      }
      if (c == '}') {
        ++i;
        // Flushing before the pop inserts pending text with the format of the group it was read
        // in.
        Flush();
        // A font entry closed by '}' without a ';' still gets its name recorded.
        if (fStack.back().dest == TDest::FontTable && fFontNum >= 0 && !fFontName.empty()) {
          fFonts[fFontNum] = fFontName;
          fFontName.clear();
        }
        fStack.pop_back();
        continue;
      }
      // Raw line ends are not text in RTF; paragraphs come only from \par or from a backslash
      // before a line end.
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (c != '\\') {
        ++i;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        Char(static_cast<unsigned char>(c));
        continue;
      }
      // A control word or symbol.
      ++i;
      if (i >= rtf.size()) break;
      const char s = rtf[i];
      if (!std::isalpha(static_cast<unsigned char>(s))) {
        ++i;
        if (s == '\'') {
          int v = 0;
          int n = 0;
          // Up to two hex digits are read, so "\'e9" gives 0xE9; "| 0x20" lowercases a hex letter.
          while (n < 2 && i < rtf.size() && std::isxdigit(static_cast<unsigned char>(rtf[i]))) {
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(rtf[i])) ? rtf[i] - '0' : (rtf[i] | 0x20) - 'a' + 10);
            ++i;
            ++n;
          }
          if (pendingSkip > 0)
            --pendingSkip;
          else
            Char(static_cast<unsigned char>(v));
        } else if (s == '*') {
          // \* marks an optional destination, and everything in the rest of this group is
          // discarded.
          fStack.back().dest = TDest::Skip;
        } else if (s == '~') {
          Char(0xA0);
        } else if (s == '_') {
          Char('-');
        } else if (s == '\\' || s == '{' || s == '}') {
          Char(static_cast<unsigned char>(s));
        } else if (s == '\r' || s == '\n') {
          Paragraph();
        }
        continue;
      }
      std::string word;
      while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])) && word.size() < 32) word += rtf[i++];
      bool hasParam = false;
      bool negative = false;
      long param = 0;
      if (i < rtf.size() && rtf[i] == '-') {
        negative = true;
        ++i;
      }
      // Only the first 9 digits count, which keeps the value within int; further digits are
      // consumed and ignored. "\fs24" gives fs with parameter 24.
      int digits = 0;
      while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
        if (digits++ < 9) param = param * 10 + (rtf[i] - '0');
        hasParam = true;
        ++i;
      }
      if (negative) param = -param;
      // One space after a control word is its delimiter, not text.
      if (i < rtf.size() && rtf[i] == ' ') ++i;
      if (word == "u" && hasParam) {
        // Negative parameters are signed 16-bit values: -255 + 65536 = 65281.
        const char16_t u = static_cast<char16_t>(param < 0 ? param + 65536 : param);
        const int b = CodePointToAnsi(u);
        // The character goes through the code page byte and back through Char, so one with no byte
        // becomes '?'.
        Char(b >= 0 ? static_cast<unsigned char>(b) : '?');
        pendingSkip = fStack.back().ucSkip;
        continue;
      }
      Control(word, hasParam, static_cast<int>(param));
    }
    Flush();
    return fCursor.position();
  }

 private:
  // Routes one code page byte by destination. In the font table, characters gather into the name
  // (capped at 200) until a ';' stores it under the current number. In the colour table, a ';'
  // completes an entry. In text, the byte is turned into its Unicode character.
  void Char(unsigned char c) {
    TState& st = fStack.back();
    switch (st.dest) {
      case TDest::Skip:
        return;
      case TDest::FontTable:
        if (c == ';') {
          if (fFontNum >= 0) fFonts[fFontNum] = fFontName;
          fFontName.clear();
        } else if (fFontName.size() < 200) {
          fFontName += static_cast<char>(c);
        }
        return;
      case TDest::ColourTable:
        if (c == ';') {
          // An entry with no colour words gives an invalid colour; this is the automatic entry 0.
          fColours.push_back(fHasColour ? QColor(fRed, fGreen, fBlue) : QColor());
          fRed = fGreen = fBlue = 0;
          fHasColour = false;
        }
        return;
      case TDest::Text:
        break;
    }
    Text(QChar(static_cast<char16_t>(AnsiToCodePoint(c))));
  }

  // Consecutive characters with the same format gather in fPending; a change of format flushes the
  // earlier run first, so each run is one insertText call.
  void Text(QChar ch) {
    const TState& st = fStack.back();
    if (st.dest != TDest::Text) return;
    if (fPending.isEmpty())
      fPendingFmt = st.fmt;
    else if (fPendingFmt != st.fmt) {
      Flush();
      fPendingFmt = st.fmt;
    }
    fPending += ch;
  }

  void Flush() {
    if (fPending.isEmpty()) return;
    // Without keepFormat, the text goes in with an empty format, so only characters and paragraphs
    // arrive.
    fCursor.insertText(fPending, fKeep ? fPendingFmt : QTextCharFormat());
    fPending.clear();
  }

  void Paragraph() {
    if (fStack.back().dest != TDest::Text) return;
    Flush();
    fCursor.insertBlock();
  }

  // Words that open a table or a skipped destination are checked first, in any destination. All
  // other words act only according to the group's destination.
  void Control(const std::string& w, bool hasParam, int p) {
    TState& st = fStack.back();
    if (w == "fonttbl")
      st.dest = TDest::FontTable;
    else if (w == "colortbl")
      st.dest = TDest::ColourTable;
    else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" || w == "listtable" ||
             w == "listoverridetable" || w == "generator" || w == "object" || w == "field" || w == "fldinst" ||
             w == "themedata" || w == "latentstyles")
      st.dest = TDest::Skip;
    else if (st.dest == TDest::FontTable) {
      // \fN inside the font table selects which entry the following name belongs to.
      if (w == "f") fFontNum = p;
    } else if (st.dest == TDest::ColourTable) {
      // Any control word inside the colour table marks the current entry as given.
      fHasColour = true;
      if (w == "red")
        fRed = std::clamp(p, 0, 255);
      else if (w == "green")
        fGreen = std::clamp(p, 0, 255);
      else if (w == "blue")
        fBlue = std::clamp(p, 0, 255);
    } else if (st.dest == TDest::Text) {
      // "\b" and "\b1" switch on and "\b0" switches off. \fs is in half points, so \fs24 is 12 pt.
      const bool on = !hasParam || p != 0;
      if (w == "par")
        Paragraph();
      else if (w == "line")
        Text(QChar(0x2028));  // a line break inside the paragraph
      else if (w == "tab")
        Char('\t');
      else if (w == "b")
        st.fmt.setFontWeight(on ? QFont::Bold : QFont::Normal);
      else if (w == "i")
        st.fmt.setFontItalic(on);
      else if (w == "ul")
        st.fmt.setFontUnderline(on);
      else if (w == "ulnone")
        st.fmt.setFontUnderline(false);
      else if (w == "strike")
        st.fmt.setFontStrikeOut(on);
      else if (w == "fs" && hasParam && p > 0 && p < 3278)
        st.fmt.setFontPointSize(p / 2.0);
      else if (w == "f" && hasParam) {
        // A font number not declared in the font table leaves the family unchanged.
        auto it = fFonts.find(p);
        if (it != fFonts.end()) st.fmt.setFontFamilies({GmToQString(it->second)});
      } else if (w == "cf" && hasParam) {
        // Index 0 (automatic), an undeclared index or an invalid entry clears the foreground.
        if (p >= 0 && p < static_cast<int>(fColours.size()) && fColours[static_cast<size_t>(p)].isValid())
          st.fmt.setForeground(fColours[static_cast<size_t>(p)]);
        else
          st.fmt.clearForeground();
      } else if (w == "plain")
        st.fmt = QTextCharFormat();
      else if (w == "uc" && hasParam)
        st.ucSkip = std::clamp(p, 0, 10);
    }
  }

  QTextCursor fCursor;
  bool fKeep;
  std::vector<TState> fStack;
  QString fPending;
  QTextCharFormat fPendingFmt;
  std::map<int, std::string> fFonts;
  int fFontNum = -1;
  std::string fFontName;
  std::vector<QColor> fColours;  // entry 0 is the automatic colour
  int fRed = 0, fGreen = 0, fBlue = 0;
  bool fHasColour = false;
};

}  // namespace

// Returns the position just after the inserted text.
int InsertRtfInto(QTextDocument& doc, int position, const std::string& rtf, bool keepFormat) {
  return TRtfReader(doc, position, keepFormat).Read(rtf);
}

// Undo is off and the margin is zero, so layout and drawing start at the document's edge.
TGmRichEdit::TGmRichEdit(bool richKind) : fRich(richKind) {
  fDoc.setUndoRedoEnabled(false);
  fDoc.setDocumentMargin(0);
}

// Paragraphs are joined with CR LF, and each is converted to the code page.
std::string TGmRichEdit::PlainText() const {
  std::string out;
  for (QTextBlock b = fDoc.begin(); b.isValid(); b = b.next()) {
    if (b != fDoc.begin()) out += "\r\n";
    const QString t = b.text();
    out +=
        Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<size_t>(t.size())));
  }
  return out;
}

// The stored position moves past the new text, so repeated calls append in order.
void TGmRichEdit::StreamInRtf(const std::string& rtf) { fSelection = InsertRtfInto(fDoc, fSelection, rtf, fRich); }

std::string TGmRichEdit::GetRtf() const { return RtfFromDocument(fDoc); }

// Reads the whole stream in 4 KiB chunks and stops once 64 MiB have been collected.
void TGmRichEdit::LoadRichEdit(TStream& stream) {
  std::string rtf;
  char buf[4096];
  size_t n;
  while (rtf.size() < 64u * 1024 * 1024 && (n = stream.Read(buf, sizeof buf)) > 0) rtf.append(buf, n);
  StreamInRtf(rtf);
}

// Returns the index of the first character that did not fit in the rectangle; this is where the
// next call should start.
int TGmRichEdit::FormatRange(QPainter& painter, const QRect& rect, TGmExtended ppiX, TGmExtended ppiY, int first,
                             int last) const {
  const int count = CharCount();
  first = std::clamp(first, 0, count);
  // The end is exclusive. A last of -1 or past the end means through the final character; with
  // count 50, first 10 and last 19, end is 20.
  const int end = last < 0 || last >= count ? count : last + 1;
  // When there is nothing to draw, returning end lets the caller treat the range as done.
  if (end <= first || rect.width() <= 0 || ppiX <= 0 || ppiY <= 0) return end;
  QTextCursor c(const_cast<QTextDocument*>(&fDoc));
  c.setPosition(first);
  c.setPosition(end, QTextCursor::KeepAnchor);
  QTextDocument part;
  part.setDocumentMargin(0);
  part.setDefaultFont(fDoc.defaultFont());
  // A 600 ppi reference device fixes the line breaks, whatever the target painter's resolution.
  QImage reference(1, 1, QImage::Format_RGB32);
  // 600 / 0.0254 = 23622.05, rounded to 23622 dots per metre.
  const int dpm = static_cast<int>(GmRound(kLayoutPpi / 0.0254L));
  reference.setDotsPerMeterX(dpm);
  reference.setDotsPerMeterY(dpm);
  part.documentLayout()->setPaintDevice(&reference);
  QTextCursor(&part).insertFragment(c.selection());
  // With ppiX 300, sx is 0.5, so a rectangle 1000 pixels wide gives a layout width of 2000 units.
  const qreal sx = static_cast<qreal>(ppiX) / kLayoutPpi, sy = static_cast<qreal>(ppiY) / kLayoutPpi;
  part.setTextWidth(rect.width() / sx);
  const qreal height = rect.height() / sy;
  // The first character whose line does not fit.
  int notFitting = end;
  // The scan stops at the first line whose bottom, measured from the top of the copy, lies below
  // the available height. Its start in the copy plus first gives the index in the source document.
  for (QTextBlock b = part.begin(); b.isValid() && notFitting == end; b = b.next()) {
    const QRectF br = part.documentLayout()->blockBoundingRect(b);
    const QTextLayout* layout = b.layout();
    for (int l = 0; layout && l < layout->lineCount(); ++l) {
      const QTextLine line = layout->lineAt(l);
      if (br.top() + line.y() + line.height() > height) {
        notFitting = first + b.position() + line.textStart();
        break;
      }
    }
  }
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.translate(rect.topLeft());
  painter.scale(sx, sy);
  QAbstractTextDocumentLayout::PaintContext ctx;
  // The layout's clip is limited to the area that fits, in layout units.
  ctx.clip = QRectF(0, 0, part.textWidth(), height);
  part.documentLayout()->draw(&painter, ctx);
  painter.restore();
  return notFitting;
}

// The handler's rich edit when it supplies one, otherwise a new rich edit of the rich kind.
std::unique_ptr<TGmRichEdit> TGmCustomMemoList::GetRichEdit() {
  std::unique_ptr<TGmRichEdit> edit = OnNeedRichEdit ? OnNeedRichEdit() : nullptr;
  return edit ? std::move(edit) : std::make_unique<TGmRichEdit>(true);
}

// Only the same object is shared. An equal but distinct rich edit becomes a new entry with count
// 1, filled from its RTF.
TGmRichEdit* TGmCustomMemoList::Add(TGmRichEdit& source) {
  const int i = IndexOfItem(&source);
  if (i >= 0) return Retain(i);
  std::unique_ptr<TGmRichEdit> edit = GetRichEdit();
  edit->InsertRtf(source.GetRtf());
  return Append(std::move(edit));
}

void TGmCustomMemoList::SaveToStream(TStream& stream) const {
  TGmWriter w(stream);
  w.WriteInteger(Count());
  for (int i = 0; i < Count(); ++i) {
    w.WriteInteger(Item(i)->IsRichKind() ? 1 : 0);
    const std::string rtf = Item(i)->GetRtf();
    w.WriteBlock(std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
  }
}

void TGmCustomMemoList::LoadFromStream(TStream& stream) {
  TGmReader r(stream);
  // The count is bounded by the bytes left, allowing at least 8 bytes per entry, before anything
  // is allocated.
  const std::int32_t n = r.ReadCount(8);
  for (std::int32_t i = 0; i < n; ++i) {
    const bool rich = r.ReadInteger() != 0;
    const std::vector<std::uint8_t> block = r.ReadBlock();
    // A plain-kind entry is a new rich edit of the plain kind; OnNeedRichEdit is not asked for it.
    std::unique_ptr<TGmRichEdit> edit = rich ? GetRichEdit() : std::make_unique<TGmRichEdit>(false);
    TMemoryStream text(block);
    edit->LoadRichEdit(text);
    // Each entry read is appended with count 1.
    Append(std::move(edit));
  }
}

}  // namespace zyn
