// The whole public interface of DEVedu in one include.
#ifndef DEVEDU_DEVEDU_H_
#define DEVEDU_DEVEDU_H_

#include "devedu/automation.h"
#include "devedu/carray.h"
#include "devedu/config.h"
#include "devedu/cstring.h"
#include "devedu/cwnd.h"
#include "devedu/diagnostics.h"
#include "devedu/encoding.h"
#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/gdi.h"
#include "devedu/graphics.h"
#include "devedu/host.h"
#include "devedu/image.h"
#include "devedu/layered_window.h"
#include "devedu/memfile.h"
#include "devedu/menu_frame.h"
#include "devedu/present.h"
#include "devedu/registry.h"
#include "devedu/securefile.h"
#include "devedu/skin.h"
#include "devedu/text.h"
#include "devedu/thread_local.h"
#include "devedu/tq_ut.h"
#include "devedu/trading.h"
#include "devedu/types.h"
#include "devedu/version.h"
#include "devedu/window.h"
#include "devedu/winint.h"

#endif  // DEVEDU_DEVEDU_H_
