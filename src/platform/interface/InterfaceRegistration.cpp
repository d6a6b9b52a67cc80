/*
 * Ties string names to the interface's component types and to the values of the label's alignment
 * enum, all in one function.
 */
#include "platform/interface/InterfaceRegistration.h"

#include "platform/content/Registration.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/OnScreenStick.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"

namespace vantle {

void RegisterInterfaceTypes() {
  RegisterEnum<TextAlignment>(
      "TextAlignment",
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  Register<Canvas>("Canvas");
  Register<RectTransform>("RectTransform");
  Register<Image>("Image");
  // Button also exposes a method by name, so Click can be looked up as an operation; the other
  // types register without one.
  Register<Button>("Button").Operation("Click", &Button::Click);
  Register<TextLabel>("TextLabel");
  Register<CanvasGroup>("CanvasGroup");
  Register<OnScreenStick>("OnScreenStick");
}

}  // namespace vantle
