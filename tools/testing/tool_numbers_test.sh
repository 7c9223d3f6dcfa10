#!/bin/sh
# Numbers: inputs refused with a reason, the shortest output that reads
# back, --json, and the chain table's width and length.
. "$(dirname "$0")/test_rows.sh"

row 0 '2.57' round 2.567 2
row 0 '3' round 2.5
row 0 '-2' round -2.5
row 0 '1200.0000268220908' round 1234.5 -2
row 0 '{"value": 2.57}' round 2.567 2 --json
for bad in 0x10 1e999 inf nan '' 1,5 ' 1'; do
  row 2 '' round "$bad"; err "round: "
done
row 2 '' round 3e9; err 'within -2147483648 and 2147483647'
row 2 '' round 1 39; err 'DIGITS must lie within -38 and 38'
row 2 '' round 1e300 30; err 'beyond what a double holds'

call='call 262.5 262.5 0.035 0.22 30 1.2'
# shellcheck disable=SC2086
row 0 "$(printf 'price  6.358815970034101\ndelta  50.17953460608193\ngamma  2.4206354114970297\ntheta  -0.12154316762169441\nvega   0.2988541375103644\nrho    0.10254271886766408')" price $call
# shellcheck disable=SC2086
row 0 '{"price": 6.358815970034101, "delta": 50.17953460608193, "gamma": 2.4206354114970297, "theta": -0.12154316762169441, "vega": 0.2988541375103644, "rho": 0.10254271886766408}' price $call --json
row 2 '' price call 0 262.5 0.035 0.22 30; err 'S must be above 0'
row 2 '' price put 262.5 -1 0.035 0.22 30; err 'K must be above 0'
row 2 '' price call 262.5 262.5 0.035 -0.1 30; err 'SIGMA may not be negative'
row 2 '' price call 262.5 262.5 0.035 0.22 -1; err 'DAYS may not be negative'
row 2 '' price call 262.5 262.5 1e999 0.22 30; err 'out of the range'
row 2 '' price call 262.5 262.5 0.035 0.22 30 --days-per-year 0; err 'must be above 0'

vol=$(text_out ivol call 262.5 262.5 0.035 30 1.2 6.358815970034101)
case "$vol" in 22.0000* | 21.9999*) ;; *) fail "ivol read back $vol, not 22" ;; esac
row 0 "{\"implied_volatility_percent\": $vol}" ivol call 262.5 262.5 0.035 30 1.2 6.358815970034101 --json
row 1 '' ivol call 262.5 200 0.035 30 1.2 1; err 'no volatility gives the price 1 '
row 2 '' ivol call 262.5 262.5 0.035 30 1.2 0; err 'PRICE must be above 0'

text_out chain call 262.5 0.035 0.22 30 --strikes 260:265:2.5 > "$work/chain"
head -n 2 "$work/chain" > "$work/head"
printf '%s\n' 'strike   price  delta(%)  gamma(%)  theta/day  vega/%pt  rho/%pt' \
  '   260  8.3139     59.05    2.3473    -0.1213    0.2925   0.1206' | cmp -s - "$work/head" ||
  fail "chain table: $(cat "$work/chain")"
"$tool" chain call 100 0.03 0.2 30 --strikes 0.1:0.5:0.1 | awk 'NR == 4 { print $1 }' > "$work/strike"
[ "$(cat "$work/strike")" = 0.3 ] || fail "a strike of 0.3 prints $(cat "$work/strike")"
"$tool" chain put 100 0.03 0.2 30 --strikes 0.1:0.3:0.1 --json | grep -q '{"strike": 0.3, "price": ' ||
  fail "chain --json"
"$tool" chain call 1e12 0.03 0.2 30 1 --strikes 1e11:1e12:1e11 > "$work/wide" || fail "a wide chain"
check_width "$work/wide" 100
[ "$("$tool" chain call 100 0.03 0.2 30 --strikes 1:100000:1 | wc -l)" -eq 100001 ] ||
  fail "100000 strikes are a table of 100001 lines"
row 2 '' chain call 100 0.03 0.2 30 --strikes 1:100001:1; err 'at most 100000 strikes'
row 2 '' chain call 100 0.03 0.2 30 --strikes 0:10:1; err 'FROM must be above 0'
row 2 '' chain call 100 0.03 0.2 30; err 'needs --strikes'

row 0 '1,234,567.891' comma 1234567.891
row 0 '1,234,567' comma 1234567 --buffer
row 0 '{"text": "-1,234"}' comma -1234 --json
finish
