#pragma once

#include "led_options.h"

class usrGlimmra;

namespace ledoutput {

// Mirrors `display` to the LED matrices the options name (one stream, one capture a
// frame for all of them), for as long as the widget
// lives (the stream is its child). Without options it does nothing and answers
// nullptr. A bad option, an unknown host or a refused send is said once on standard
// error, in the program's name; the program runs on as without the options.
glimmra::LedStream* attach(const Arguments& arguments, usrGlimmra* display);

} // namespace ledoutput
