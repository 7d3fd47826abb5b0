#pragma once
// The fixed layouts were drawn for a font narrower than the ones a Linux desktop has in its
// place: a caption that would not fit its control's fixed size gets a slightly smaller
// font, so none of it is cut off and no control moves.

class QWidget;

namespace syllabeat::editor {

// For labels (wrapping or not) and check boxes; other widgets are left as they are.
void shrinkFontToFit(QWidget& widget);

}  // namespace syllabeat::editor
