#!/usr/bin/env bash
# Fails when a program has AVX code (any VEX or EVEX instruction: AVX-512's
# zmm and mask registers included) outside the functions of the AVX-512
# row-update kernel, which runs only where CPUID says it may: the rest must
# run on any x86-64 CPU. Arguments: the program, then the object files of its
# core library, among which the kernel's (RowUpdateAvx512.cpp.o).
set -euo pipefail
program=$1
shift
kernel_object=
for object in "$@"; do
  if [[ "$object" == *RowUpdateAvx512.cpp.o ]]; then kernel_object=$object; fi
done
if [ -z "$kernel_object" ]; then
  echo "the kernel's object file is not among the arguments"
  exit 1
fi
functions() { sed -n 's/^[0-9a-f]* <\(.*\)>:$/\1/p'; }
kernel_functions=$(objdump -d --no-show-raw-insn -C "$kernel_object" | functions | sort -u)
outside=$(objdump -d --no-show-raw-insn -C "$program" |
  awk '/^[0-9a-f]+ <.*>:$/ { function_name = $0; next }
       $2 ~ /^v/ || /%[yz]mm|%k[0-7]/ { print function_name }' |
  functions | sort -u | comm -23 - <(echo "$kernel_functions"))
if [ -n "$outside" ]; then
  echo "AVX code outside the AVX-512 update kernel:"
  echo "$outside"
  exit 1
fi
echo "AVX code only in the functions of $kernel_object"
