#!/usr/bin/env bash
# Fails when a program has AVX code (any VEX or EVEX instruction: AVX-512's
# zmm and mask registers included) outside the AVX-512 row-update kernel,
# which runs only where CPUID says it may: the rest must run on any x86-64
# CPU. Argument: the program.
set -euo pipefail
kernel='SubtractScaledRowsAvx512|SubtractScaledRowsOf<|SubtractScaledLanes<|StoreRedoingOnX87|SubtractScaledOnX87|LaneLargest'
listing=$(objdump -d --no-show-raw-insn -C "$1")
outside=$(awk '/^[0-9a-f]+ <.*>:$/ { function_name = $0; next }
               $2 ~ /^v/ || /%[yz]mm|%k[0-7]/ { print function_name }' <<<"$listing" |
  sort -u | grep -Ev "$kernel" || true)
if [ -n "$outside" ]; then
  echo "AVX code outside the AVX-512 update kernel:"
  echo "$outside"
  exit 1
fi
kernel_functions=$(grep -Ec "^[0-9a-f]+ <.*SubtractScaledRowsOf<" <<<"$listing" || true)
if [ "$kernel_functions" -eq 0 ]; then
  echo "no AVX-512 update kernel found in $1"
  exit 1
fi
echo "AVX code only in the AVX-512 update kernel ($kernel_functions of its functions)"
