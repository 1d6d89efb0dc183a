function varargout = run_demo (outdir)
% RUN_DEMO  A short tour of every module (the demo_*.m of this folder, in name
% order), then the worked example nk_example: a New Keynesian model solved,
% simulated and estimated, with its plots written into outdir (default
% demo_output/ under the current folder), and, when parcases is on the path
% (the build's parallel folder), nk_learning_mc: a Monte Carlo of learning
% economies on all cores, the gain estimated in both timings of the learned law
% (at a gain of 0.05, measurement errors of standard deviation 0.001); and, when the model layer, its example folder
% (model/example) and Dynare are on the path as well, dynare_example: a Dynare
% model estimated under RE and under learning, sampled on all cores. The
% modules must be on the path (addpath of the build's mex folder). Returns the
% results of nk_example.

% SPDX-License-Identifier: BSD-3-Clause

  if (nargin < 1)
    outdir = '';
  end
  files = dir (fullfile (fileparts (mfilename ('fullpath')), 'demo_*.m'));
  for k = 1:numel (files)
    [~, name] = fileparts (files(k).name);
    fprintf ('\n==== %s ====\n', name);
    feval (name);
  end
  fprintf ('\n==== nk_example: a worked example ====\n');
  res = nk_example (outdir);
  if (exist ('parcases') && exist ('learning_loop') == 3 && exist ('kalman_learning') == 3)
    fprintf ('\n==== nk_learning_mc: a Monte Carlo of learning economies on all cores ====\n');
    % a gain and measurement errors at which the timing of the learned law
    % shows: the two estimators side by side (help nk_learning_mc)
    mc = {'Gain', 0.05, 'MeasurementSD', 1e-3};
    if (isempty (outdir))
      nk_learning_mc (mc{:});
    else
      nk_learning_mc (mc{:}, 'Folder', outdir);
    end
    if (exist ('dynare_example') && exist ('ratex_from_dynare') && ~ isempty (which ('dynare')))
      fprintf ('\n==== dynare_example: a Dynare model under RE and under learning, sampled on all cores ====\n');
      dynare_example (outdir);
    end
  end
  fprintf ('\ndemo finished\n');
  if (nargout > 0)
    varargout{1} = res;
  end
end
