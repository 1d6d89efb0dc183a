// SPDX-License-Identifier: BSD-3-Clause
// The split of a Kronecker product's work among threads: the columns of A in
// contiguous blocks, one block per thread. Column j of A determines columns
// j*nb .. (j+1)*nb - 1 of C alone, so the blocks write disjoint parts of C.
#pragma once

#include <omp.h>

#include "mylib/core/matrix.hpp"

namespace tk {

// Below this many output elements a thread team costs more than it saves. The
// product is bound by memory, and a fresh output (a module's always is) is mostly
// page faults, which threads do not speed up: measured on 15 cores, the team lost
// up to 4 million elements and gained from about 8 million on (3x at 13 million).
constexpr idx kron_threaded_min = idx(1) << 23;

// The team size for a product of na columns of A and out_elements output elements:
// 1 below kron_threaded_min, otherwise the user's OpenMP setting
// (omp_get_max_threads(), i.e. OMP_NUM_THREADS or omp_set_num_threads), never more
// than the processors.
inline int column_block_team(idx na, idx out_elements) {
  // The size test comes first: asking for the processor count is a system call.
  if (na <= 1 || out_elements < kron_threaded_min) return 1;
  int team = omp_get_max_threads();
  const int procs = omp_get_num_procs();
  if (team > procs) team = procs;
  return team > 1 ? team : 1;
}

// Runs work(j0, j1) for the columns 0 .. na-1 of A: with T = column_block_team(...)
// threads, thread t takes columns t*s .. min((t+1)*s, na) - 1, s = ceil(na / T);
// the calling thread is thread 0. One parallel region, its size given by the
// num_threads clause (the process-wide setting is left alone). Returns the size of
// the team that ran.
template <class Work>
int for_column_blocks(idx na, idx out_elements, Work&& work) {
  const int threads = column_block_team(na, out_elements);
  if (threads <= 1) {
    work(idx(0), na);
    return 1;
  }
  int team_size = 1;
#pragma omp parallel num_threads(threads)
  {
    const idx t = omp_get_thread_num(), team = omp_get_num_threads();
    const idx s = (na + team - 1) / team;
    const idx j0 = t * s, j1 = j0 + s < na ? j0 + s : na;
    if (t == 0) team_size = static_cast<int>(team);
    if (j0 < na) work(j0, j1);
  }
  return team_size;
}

}  // namespace tk
