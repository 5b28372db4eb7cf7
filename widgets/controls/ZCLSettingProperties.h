#pragma once
// The stored published properties of the face controller's setting objects, written and read with
// the property writer of the value stream: a list of properties, each its name (a short string)
// and its tagged value; a sub-object's properties carry its name as prefix ("Gradient.Color").

namespace zyn {

class TReader;
class TWriter;
class TZCLObject;

// Writes the list of the setting's properties (nothing in the list for a class without any).
void WriteSettingProperties(const TZCLObject& setting, TWriter& writer);
// Reads such a list into the setting; a property the class does not have is skipped, a value of
// the wrong kind raises EReadError.
void ReadSettingProperties(TZCLObject& setting, TReader& reader);

}  // namespace zyn
