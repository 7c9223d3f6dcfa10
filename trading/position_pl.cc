// CTQCalcMgr: profit and loss of futures and option positions by product
// code, and the buy/sell direction of a Korean order word.
//
// Integers are widened to double before they are multiplied and products are
// formed left to right, as (a - b) * f1 * f2 * multiplier.
#include "devedu/trading.h"

namespace {

enum class Product { kUnknown, kFutures, kCall, kPut };

constexpr double kFullMultiplier = 250000;
constexpr double kMiniMultiplier = 50000;
constexpr double kMicroMultiplier = 10000;

// The product of a kind 1, 2, 3.
Product KindProduct(int kind) {
  switch (kind) {
    case 1:
      return Product::kFutures;
    case 2:
      return Product::kCall;
    case 3:
      return Product::kPut;
    default:
      return Product::kUnknown;
  }
}

// The product of a three-digit code.
Product CodeProduct(int code) {
  switch (code) {
    case 101:
    case 103:
    case 105:
    case 106:
      return Product::kFutures;
    case 201:
    case 205:
      return Product::kCall;
    case 301:
    case 305:
      return Product::kPut;
    default:
      return Product::kUnknown;
  }
}

// Points per contract of the futures codes and of the option codes as
// GetPerPL_MINI values them.
double CodeMultiplier(int code) {
  switch (code) {
    case 101:
    case 103:
    case 201:
    case 301:
      return kFullMultiplier;
    case 105:
    case 205:
    case 305:
      return kMiniMultiplier;
    case 106:
      return kMicroMultiplier;
    default:
      return 0;
  }
}

// Larger of x and 0; not-a-number counts as 0.
double PositivePart(double x) { return x > 0 ? x : 0; }

// P&L at expiry: futures settle at a - b, options at their payoff less the
// premium c.
double ExpiryPL(Product product, double a, double b, double c, int f1, int f2, double multiplier) {
  switch (product) {
    case Product::kFutures:
      return (a - b) * f1 * f2 * multiplier;
    case Product::kCall:
      return (PositivePart(a - b) - c) * f1 * f2 * multiplier;
    case Product::kPut:
      return (PositivePart(b - a) - c) * f1 * f2 * multiplier;
    case Product::kUnknown:
      break;
  }
  return 0.0;
}

double SignedPL(int direction, double value, double cost) {
  return direction == -1 ? cost - value : value - cost;
}

double FuturesMultiplier(int mini) { return mini != 0 ? kMiniMultiplier : kFullMultiplier; }

}  // namespace

double CTQCalcMgr::GetExpPL(double a, double b, double c, int f1, int f2, int kind,
                            int multiplier) {
  Product product = KindProduct(kind);
  return ExpiryPL(product, a, b, c, f1, f2,
                  product == Product::kFutures ? kFullMultiplier : multiplier);
}

double CTQCalcMgr::GetExpPL_MINI(double a, double b, double c, int f1, int f2, int code,
                                 int multiplier, int mini) {
  Product product = CodeProduct(code);
  if (product == Product::kFutures) return ExpiryPL(product, a, b, c, f1, f2, CodeMultiplier(code));
  if (product != Product::kUnknown) return ExpiryPL(product, a, b, c, f1, f2, multiplier);
  if (code == 1) return ExpiryPL(Product::kFutures, a, b, c, f1, f2, FuturesMultiplier(mini));
  return GetExpPL(a, b, c, f1, f2, code, multiplier);
}

double CTQCalcMgr::GetDiffPL(double a, double b, int f1, int f2, int kind, int multiplier) {
  double d = (a - b) * f1 * f2;
  switch (KindProduct(kind)) {
    case Product::kFutures:
      return d * kFullMultiplier;
    case Product::kCall:
    case Product::kPut:
      return d * multiplier;
    case Product::kUnknown:
      break;
  }
  return 0.0;
}

double CTQCalcMgr::GetDiffPL_MINI(double a, double b, int f1, int f2, int code, int multiplier,
                                  int mini) {
  Product product = CodeProduct(code);
  if (product == Product::kFutures) return (a - b) * f1 * f2 * CodeMultiplier(code);
  if (product != Product::kUnknown) return (a - b) * f1 * f2 * multiplier;
  if (code == 1) return (a - b) * f1 * f2 * FuturesMultiplier(mini);
  return GetDiffPL(a, b, f1, f2, code, multiplier);
}

double CTQCalcMgr::GetPerPL(double a, double b, int quantity, int direction, int /*unused*/,
                            int kind) {
  if (KindProduct(kind) == Product::kUnknown) return SignedPL(direction, 0.0, 0.0);
  return SignedPL(direction, quantity * a * kFullMultiplier, quantity * b * kFullMultiplier);
}

double CTQCalcMgr::GetPerPL_MINI(double a, double b, double c, int quantity, int direction,
                                 int /*unused*/, int code) {
  if (CodeProduct(code) == Product::kUnknown) return SignedPL(direction, 0.0, c);
  double m = CodeMultiplier(code);
  double cost = c >= 0 ? c : quantity * b * m;
  return SignedPL(direction, quantity * a * m, cost);
}

int CTQCalcMgr::GetMaeMaeFlg(CString text) {
  // "매수" (buy) and "매도" (sell) in code page 949.
  static constexpr const char* kBuy = "\xB8\xC5\xBC\xF6";
  static constexpr const char* kSell = "\xB8\xC5\xB5\xB5";
  if (text.CollateNoCase(kBuy) == 0) return 1;
  if (text.CollateNoCase(kSell) == 0) return -1;
  return 0;
}
