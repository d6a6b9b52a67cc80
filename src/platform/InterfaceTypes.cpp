/*
 * Gives the interface components and the text alignment enumeration the names by which they are
 * looked up.
 */
#include "platform/InterfaceTypes.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Registration.h"
#include "platform/TextLabel.h"

namespace vantle {

void RegisterInterfaceTypes() {
  RegisterEnum<TextAlignment>(
      "TextAlignment",
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  Register<Canvas>("Canvas");
  Register<RectTransform>("RectTransform");
  Register<Image>("Image");
  // Click is the one interface operation bound to a name here, so a binding that names it depends
  // on this exact text.
  Register<Button>("Button").Operation("Click", &Button::Click);
  Register<TextLabel>("TextLabel");
  Register<CanvasGroup>("CanvasGroup");
}

}  // namespace vantle
