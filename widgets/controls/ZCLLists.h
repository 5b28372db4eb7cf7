/*
 * Declares the string, sound and bitmap items and the lists that hold them. An item keeps its
 * data, reports whether it is empty, and sets flag bit 8 while it holds data, so that a reader
 * knows a body follows. Each list's constructor gives its container a factory for its own item
 * kind, and the lists' Item(index) casts rely on that. The bitmap list also answers the image
 * interface, with one image per item.
 */
#pragma once
// The concrete lists: string lists, sound lists and bitmap lists with their items.

#include "widgets/controls/ZCLCustomContainer.h"
#include "widgets/controls/ZCLWave.h"

#include <QImage>
#include <QStringList>

namespace zyn {

class TZCLStringListItem : public TZCLListItem {
  Q_OBJECT
 public:
  using TZCLListItem::TZCLListItem;
  // Stored as one block with every line ending in CR LF.
  QStringList Items;
  void ClearData() override { Items.clear(); }
  bool IsEmpty() const override { return Items.isEmpty(); }
  // Bit 8 marks that a body follows; ReadBody relies on it.
  std::uint8_t GetFlags() const override { return TZCLListItem::GetFlags() | (Items.isEmpty() ? 0 : 8); }
  void Assign(const TZCLListItem& other) override;

 protected:
  void WriteBody(TZCLByteWriter& w) const override;
  void ReadBody(TZCLByteReader& r, std::uint8_t flags) override;
};

class TZCLWaveListItem : public TZCLListItem {
  Q_OBJECT
 public:
  using TZCLListItem::TZCLListItem;
  TZCLWave Wave;
  void ClearData() override { Wave.Clear(); }
  bool IsEmpty() const override { return Wave.IsEmpty(); }
  std::uint8_t GetFlags() const override { return TZCLListItem::GetFlags() | (Wave.IsEmpty() ? 0 : 8); }
  void Assign(const TZCLListItem& other) override;

 protected:
  void WriteBody(TZCLByteWriter& w) const override;
  void ReadBody(TZCLByteReader& r, std::uint8_t flags) override;
};

class TZCLBitmapListItem : public TZCLListItem {
  Q_OBJECT
 public:
  using TZCLListItem::TZCLListItem;
  QImage Bitmap;
  // Also carried in the item's flags, and ReadBody takes it back from there.
  TZCLSavePixelFormat PixelFormat = spfDefault;  // how the bitmap is saved
  // The bitmap, loaded first from the container's source while it is empty (not while loading).
  const QImage& LoadedBitmap();
  // The bitmap file of source 4 (and the library name of source 3) for this item.
  QString SourceFileName() const;
  void ClearData() override { Bitmap = QImage(); }
  bool IsEmpty() const override { return Bitmap.isNull(); }
  // Combines the base flags, the data bit 8 and the pixel format bits.
  std::uint8_t GetFlags() const override {
    return TZCLListItem::GetFlags() | (Bitmap.isNull() ? 0 : 8) | PixelFormatFlags(PixelFormat);
  }
  void Assign(const TZCLListItem& other) override;

 protected:
  // The bitmap as a bitmap block of its pixel format.
  void WriteBody(TZCLByteWriter& w) const override;
  void ReadBody(TZCLByteReader& r, std::uint8_t flags) override;
};

class TZCLStringList : public TZCLCustomContainer {
  Q_OBJECT
 public:
  explicit TZCLStringList(QObject* owner = nullptr);
  // The cast holds because the list's factory creates only string items.
  TZCLStringListItem* Item(int index) const { return static_cast<TZCLStringListItem*>(Items(index)); }
};

class TZCLWaveList : public TZCLCustomContainer {
  Q_OBJECT
 public:
  explicit TZCLWaveList(QObject* owner = nullptr);
  TZCLWaveListItem* Item(int index) const { return static_cast<TZCLWaveListItem*>(Items(index)); }
};

class TZCLBitmapList : public TZCLCustomImageList {
  Q_OBJECT
 public:
  explicit TZCLBitmapList(QObject* owner = nullptr);
  // The cast holds because this list's factory creates only bitmap items.
  TZCLBitmapListItem* Item(int index) const { return static_cast<TZCLBitmapListItem*>(Items(index)); }
  // These take the item index as list; the image index is ignored, since each item has a single
  // bitmap.
  TRect GetImageRect(int list, int image) const override;
  int GetDimension(int list, int which) const override;
  int GetImageCount(int list) const override;
  bool IsValidImage(int list, int image) const override;
  QImage GetBitmap(int list, int image) const override;
  TColor GetTransparentColor(int list, int image) const override;
  TColor GetPixelAt(const TPoint& p, int list, int image) const override;
  void Draw(TCanvas& canvas, int x, int y, int list, int image) const override;
  TRect DrawInRect(TCanvas& canvas, const TRect& r, int list, int image, unsigned flags) const override;
  std::unique_ptr<TCanvas> GetCanvas(int list) override;
  QList<QRgb> GetPalette(int list) const override;
  TRect DrawExt(TCanvas& canvas, const TRect& r, int list, int image, std::uint32_t clipOffset, unsigned flags,
                TColor color) const override;
};

}  // namespace zyn
