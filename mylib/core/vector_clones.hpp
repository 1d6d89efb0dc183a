// SPDX-License-Identifier: BSD-3-Clause
// TK_VECTOR_CLONES before a function with loops over columns: the function is compiled
// for several instruction sets and the widest the processor supports is chosen when
// the module loads (GCC and Clang on x86). Every clone rounds alike as long as the
// file is compiled without contraction into fused multiply-adds (-ffp-contract=off):
// wider registers do not change the order of the operations.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TK_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TK_VECTOR_CLONES
#endif
