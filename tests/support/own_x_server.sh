# Sourced by the test scripts that need an X server of their own.

# Starts Xvfb on a free display with the arguments given and waits until it
# takes connections. Sets server (its process) and server_display (":N");
# fails when it has not started within ten seconds.
start_own_x_server() {
  local number_file started
  number_file=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$number_file" 2>/dev/null &
  server=$!
  for _ in $(seq 1 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  server_display=":$(head -n 1 "$number_file")"
  [ -s "$number_file" ]
  started=$?
  rm -f "$number_file"
  return "$started"
}
