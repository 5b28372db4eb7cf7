#pragma once
// The programme's main form: the window the programme names when it makes its main window (null
// before and once it is gone). The component libraries take it wherever a form is meant and none
// is given: the control library places dialogs over it, the bar library attaches a manager made
// without a form to it and lets it take the keys of the programme's other forms.

class QWidget;

namespace zyn {

QWidget* ApplicationMainForm();
// Names the main form (null: none); the name goes with the window when the window goes.
void SetApplicationMainForm(QWidget* form);

}  // namespace zyn
