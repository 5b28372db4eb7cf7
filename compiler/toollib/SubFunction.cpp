/*
 * Holds the tool a sub-tool entry stands for, either as an embedded copy it owns (fOwned) or as a
 * pointer to a tool owned elsewhere, typically in the library list; fFunction points to the
 * current tool in both cases. BindToTree swaps an embedded copy for the list's tool of the same
 * FunctionName, and EmbedCopy goes back from a pointer to an owned copy. The raw library form
 * stores the whole tool after the name, so LoadFromRaw always yields an owned copy, while the
 * project stream keeps only the name, FunctionKey and InternalName.
 */
#include "compiler/toollib/SubFunction.h"

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/RawToolStream.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/base/Filer.h"

namespace zyn {

TZYNSubFunction::TZYNSubFunction() = default;
TZYNSubFunction::~TZYNSubFunction() = default;

void TZYNSubFunction::SetFunction(TZYNFunction* tool) {
  // Passing the tool it already owns must not free it, so nothing changes; any other tool releases
  // the owned copy and is only pointed to.
  if (fOwned && fOwned.get() == tool) return;
  fOwned.reset();
  fFunction = tool;
}

void TZYNSubFunction::SetOwnedFunction(std::unique_ptr<TZYNFunction> tool) {
  fOwned = std::move(tool);
  fFunction = fOwned.get();
}

bool TZYNSubFunction::BindToTree(const TZYNFunktionsListe& list) {
  if (!fFunction) return false;
  TZYNFunction* found = list.FindByName(fFunction->Info.FunctionName);
  // Nothing is bound when the list has no tool of that name or the entry already points to it.
  if (!found || found == fFunction) return false;
  SetFunction(found);
  return true;
}

void TZYNSubFunction::EmbedCopy(int depth) {
  if (!fFunction || fOwned) return;
  // The bound sub-tools of a library form no cycle (BindSubFunctions binds none that would); a
  // chain deeper than any library nests is cut rather than followed for ever.
  if (depth > 64) {
    SetFunction(nullptr);
    return;
  }
  auto copy = std::make_unique<TZYNFunction>();
  copy->CopyFrom(*fFunction);
  // Ebene and InternalName are set after CopyFrom so that the copy carries the same values as its
  // source.
  copy->Info.Ebene = fFunction->Info.Ebene;
  copy->InternalName = fFunction->InternalName;
  // The copy's own sub-tools are embedded in turn, so the whole tree below becomes independent of
  // the library.
  for (int i = 0; i < copy->Variables.Count(); ++i)
    for (TVarEntry& entry : copy->Variables.Get(i)->Objects())
      if (TZYNSubFunction* sub = entry.SubFunction()) sub->EmbedCopy(depth + 1);
  SetOwnedFunction(std::move(copy));
}

void TZYNSubFunction::CopyFrom(const TZYNSubFunction& source) {
  if (&source == this) return;
  FunctionKey = source.FunctionKey;
  InternalName = source.InternalName;
  Name = source.Name;
  // An owned copy is copied again so both entries own their own tool; a borrowed tool stays shared
  // by pointer.
  if (source.fOwned) {
    auto copy = std::make_unique<TZYNFunction>();
    copy->CopyFrom(*source.fOwned);
    copy->Info.Ebene = source.fOwned->Info.Ebene;
    copy->InternalName = source.fOwned->InternalName;
    SetOwnedFunction(std::move(copy));
  } else {
    SetFunction(source.fFunction);
  }
}

void TZYNSubFunction::LoadFromRaw(TRawToolReader& reader) {
  reader.ReadBlock(Name.Image.data(), Name.Image.size());
  auto tool = std::make_unique<TZYNFunction>();
  tool->LoadFromRaw(reader);
  SetOwnedFunction(std::move(tool));
}

void TZYNSubFunction::SaveToRaw(TStream& stream, std::vector<const TZYNFunction*>& writing) const {
  stream.WriteBuffer(Name.Image.data(), Name.Image.size());
  // With no tool an empty one is written, so the raw form always has a tool after the name and
  // LoadFromRaw can read it back.
  if (fFunction) {
    fFunction->SaveToRaw(stream, writing);
  } else {
    TZYNFunction empty;
    empty.SaveToRaw(stream, writing);
  }
}

void TZYNSubFunction::ReadData(TReader& reader) {
  Name.SetText(reader.ReadString());
  // Read texts are cut to 255 characters, as WriteData writes them.
  FunctionKey = reader.ReadString().substr(0, 255);
  InternalName = reader.ReadString().substr(0, 255);
}

void TZYNSubFunction::WriteData(TWriter& writer) const {
  writer.WriteString(Name.Text());
  writer.WriteString(FunctionKey.substr(0, 255));
  writer.WriteString(InternalName.substr(0, 255));
}

}  // namespace zyn
