#pragma once

// Draws a clearly visible frame around whichever control has the keyboard
// focus, in every window of the program: two pixels in the text colour of the
// control (yellow in high contrast), just outside its edge. The style's own focus marks are faint, and
// a flat button or a check box without caption shows hardly any.
namespace focusframes {

// Installs the frame for the running application; the first call does it.
void install();

} // namespace focusframes
