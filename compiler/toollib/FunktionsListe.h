#pragma once
// A list of tools: the system and user libraries, the tools of a control module and the
// project-wide tools. Owns its tools; each tool is listed under a key (its FunctionName when read
// from a library file, its InternalName when read from the project stream).

#include "compiler/toollib/ToolObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zyn {

class TReader;
class TWriter;
class TStream;
class TUniqueNames;
class TZYNFunction;
class IToolLookup;
class TEingang;
class TAusgang;
class TRueckmeldung;
class TMerker;
class TUhr;
class TModul;
class TGruppe;
class TVariable;
class TVarEntry;

class TZYNFunktionsListe {
 public:
  TZYNFunktionsListe();
  ~TZYNFunktionsListe();
  TZYNFunktionsListe(const TZYNFunktionsListe&) = delete;
  TZYNFunktionsListe& operator=(const TZYNFunktionsListe&) = delete;

  int Count() const { return static_cast<int>(fItems.size()); }
  TZYNFunction* GetFunction(int index) const;  // nullptr at or past the end
  const std::string& Key(int index) const;
  TZYNFunction* Add(const std::string& key, std::unique_ptr<TZYNFunction> tool);
  // Removes the tool and clears every sub-tool reference to it in the list's other tools.
  void Delete(int index);
  int IndexOf(const TZYNFunction* tool) const;
  void Clear();

  TZYNFunction* FindByInternalName(const std::string& internalName) const;
  TZYNFunction* FindByName(const std::string& functionName) const;

  // Raw library form: a 16-bit count and the tools. LoadFromFile is false when the file does not
  // exist; a damaged file raises EReadError and leaves the list as it was.
  bool LoadFromFile(const std::string& fileName);
  void LoadFromStream(TStream& stream);
  // The library file as far as it reads: every tool before a damaged one is added, and the
  // damage is answered (German, naming the damaged tool; empty when the file read whole). A file
  // that cannot be read adds nothing and answers why.
  std::string LoadReadableTools(const std::string& fileName);
  bool SaveToFile(const std::string& fileName) const;
  void SaveToStream(TStream& stream) const;

  // Project-stream form: list begin, the tools, list end. A tool that cannot be read is dropped
  // and reported in `messages` as "Defektes Tool entdeckt: <name>"; when it was read to its end
  // (EDefectiveTool) reading goes on with the next tool, else the stream is out of step and the
  // list ends there. False when the list could not be read to its end (the tools read so far
  // stay in the list).
  bool ReadData(TReader& reader, std::vector<std::string>* messages = nullptr);
  void WriteData(TWriter& writer) const;

  // The project-stream form as a file of its own ("TOOLS.OVR" of an import).
  bool LoadFromOvrFile(const std::string& fileName, std::vector<std::string>* messages = nullptr);
  void SaveToOvrFile(const std::string& fileName) const;

  // CheckAfterLoad of every tool.
  void CheckAfterLoad(const IToolLookup& lookup);
  // After an import: the tools from index `first` on (the ones just read; the tools before keep
  // their names) take new internal names from the registry, their sub-tool references to each
  // other follow the new names (entry text and FunctionKey), a reference to a tool outside the
  // import names the lookup's tool of that internal name or FunctionName, and the entries'
  // address texts are re-attached to the objects of the current project. Returns the new
  // internal name of each renamed tool by its old one.
  std::map<std::string, std::string> RebindAfterImport(TUniqueNames& registry, const IToolLookup& lookup,
                                                       int first = 0);
  // The sub-tool references of the tools from index `first` on that name a tool by an internal
  // name the map renews (entry text and FunctionKey) name it by the new one.
  void FollowRenamedTools(const std::map<std::string, std::string>& renamed, int first = 0);

  // Drop a deleted object from the entry lists of every tool.
  // Every entry that stands for the object is removed (not only the first).
  void RemoveObjectReferences(const TToolObject& object);  // object lists (type 24)
  void RemoveMerkerReferences(TMerker* merker);            // types 21 and 24
  void RemoveUhrReferences(TUhr* uhr);                     // types 22 and 24
  void RemoveModulReferences(TModul* modul);               // RefersToModul
  // Every sub-tool of the list's tools that embeds a copy of a tool the list holds under the same
  // FunctionName refers to that tool instead, and the copy is freed; a binding that would make a
  // tool contain itself is not made. Returns how many were bound. The programme binds the
  // libraries it loads at start; a library file read and written again elsewhere (the tool
  // compiler) keeps its copies.
  int BindSubFunctions();
  // Clears every sub-tool reference to the tool (it is about to be freed elsewhere).
  void ForgetFunction(const TZYNFunction* tool);
  // Every sub-tool of the list's tools bound to the tool (BindSubFunctions) takes an embedded copy
  // of it instead, so that the tool can leave the library while the tools using it keep it as it
  // was. Returns how many sub-tools took a copy.
  int EmbedCopiesOf(const TZYNFunction* tool);

 private:
  struct TEntry {
    std::string Key;
    std::unique_ptr<TZYNFunction> Tool;
  };
  // Reads the raw library form into `loaded`; a tool that does not read ends it with EReadError
  // naming that tool. With countWithinData a count larger than the data can hold is refused first.
  static void ReadRawTools(TStream& stream, std::vector<TEntry>& loaded, bool countWithinData);
  std::vector<TEntry> fItems;
};

// Whether the entry of the variable stands for the module as RemoveModulReferences takes it out:
// one of its channels in a variable of the types 17, 18, 21, 22, 24 or 25, or the module itself in
// an object list (24).
bool RefersToModul(const TVariable& variable, const TVarEntry& entry, const TModul& modul);

}  // namespace zyn
