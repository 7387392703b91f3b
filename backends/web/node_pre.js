// The runner under node sees the machine's environment (HOME, XDG_*), as the native one does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  for (var name in process.env) ENV[name] = process.env[name];
});
