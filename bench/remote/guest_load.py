#!/usr/bin/env python3
"""Phones at a party, played by one process on 127.0.0.1 (standard library only).

  guest_load.py search PORT CODE QUERIES [SECONDS] [CONNECTIONS] [PER_SECOND]
      CONNECTIONS phones (each from its own address 127.0.0.N, on one kept-alive connection)
      search at PER_SECOND searches a second each, with queries typed a letter at a time from
      the QUERIES file, for SECONDS; prints the answers' latency p50/p99/max in milliseconds.
  guest_load.py malformed PORT CODE [COUNT]
      sends COUNT random malformed requests, then checks the server still answers.
"""
import asyncio
import random
import sys
import time
import urllib.parse


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    rank = max(1, int(-(-p * len(values) // 1)))
    return values[min(rank, len(values)) - 1]


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    status = int(head.split(b" ", 2)[1])
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    body = await reader.readexactly(length) if length else b""
    return status, body


async def phone(index, port, code, typed, stop_at, per_second, latencies, statuses):
    reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(f"127.0.0.{index + 2}", 0))
    gap = 1.0 / per_second
    next_at = time.monotonic() + random.random() * gap
    while time.monotonic() < stop_at:
        await asyncio.sleep(max(0.0, next_at - time.monotonic()))
        next_at += gap
        query = urllib.parse.quote(random.choice(typed))
        request = (f"GET /api/search?q={query} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                   f"Authorization: Bearer {code}\r\n\r\n").encode()
        started = time.perf_counter()
        writer.write(request)
        status, _ = await read_answer(reader)
        latencies.append((time.perf_counter() - started) * 1000.0)
        statuses[status] = statuses.get(status, 0) + 1
    writer.close()


async def search(port, code, queries_file, seconds, connections, per_second):
    with open(queries_file, encoding="utf-8") as f:
        queries = [line.strip() for line in f if line.strip()]
    # What typing sends: every prefix of a query from its third letter on.
    typed = [q[:n] for q in queries for n in range(3, len(q) + 1)]
    latencies, statuses = [], {}
    stop_at = time.monotonic() + seconds
    await asyncio.gather(*(phone(i, port, code, typed, stop_at, per_second, latencies, statuses)
                           for i in range(connections)))
    print(f"search: {connections} connections x {per_second}/s for {seconds:.0f} s: {len(latencies)} answers "
          f"{dict(sorted(statuses.items()))}; latency p50 {percentile(latencies, 0.5):.3f} ms, "
          f"p99 {percentile(latencies, 0.99):.3f} ms, max {max(latencies):.3f} ms")


def malformed_request(code, rng):
    token = rng.choice([code, code[:-1], "", "x" * 32, code.upper(), code + "0"])
    paths = ["/api/requests", "/api/search", "/api/queue", "/", "/../../etc/passwd", "/%2e%2e/%2e%2e/",
             "/api/requests/1", "/api/requests/-1", "/api/requests/99999999999999999999", "//", "/\x00",
             "/api/search?q=" + "%ff" * 20, "/page.js%2f..%2f"]
    methods = ["GET", "POST", "DELETE", "PUT", "PATCH", "OPTIONS", "BREW", "G\x01T", ""]
    bodies = [b"", b"{", b"[]", b"{\"song\":", b"{\"song\": \"1\", \"singer\": 7}", b"\xff\xfe" * 50,
              b"{\"song\": 1e308, \"singer\": \"A\"}", b"{\"song\": 1, \"singer\": \"" + b"\\u0001" * 3 + b"\"}",
              b"{\"song\": 1, \"singer\": \"" + b"x" * 41 + b"\"}", bytes(rng.randrange(256) for _ in range(200))]
    kind = rng.randrange(6)
    method, path, body = rng.choice(methods), rng.choice(paths), rng.choice(bodies)
    sep = "&" if "?" in path else "?"
    target = path + (f"{sep}t={token}" if rng.random() < 0.5 else "")
    headers = f"Authorization: Bearer {token}\r\n" if rng.random() < 0.5 else ""
    if kind == 0:  # a head cut short or garbage
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 400)))
    if kind == 1:  # a length that lies
        return (f"{method} {target} HTTP/1.1\r\nHost: x\r\n{headers}Content-Length: {len(body) + 50}\r\n\r\n"
                ).encode("latin-1", "replace") + body
    if kind == 2:  # a huge declared length
        return (f"POST {target} HTTP/1.1\r\n{headers}Content-Length: 99999999\r\n\r\n").encode("latin-1",
                                                                                                  "replace") + body
    if kind == 3:  # chunked, or a negative length
        return (f"POST {target} HTTP/1.1\r\n{headers}"
                f"{rng.choice(['Transfer-Encoding: chunked', 'Content-Length: -5', 'Content-Length: x'])}\r\n\r\n"
                "5\r\nhello\r\n0\r\n\r\n").encode()
    if kind == 4:  # no HTTP version, odd spaces
        return f"{method}  {target}\r\n\r\n".encode("latin-1", "replace")
    return (f"{method} {target} HTTP/1.1\r\nHost: x\r\n{headers}Content-Length: {len(body)}\r\n\r\n"
            ).encode("latin-1", "replace") + body


async def one_malformed(port, data, index):
    try:
        reader, writer = await asyncio.wait_for(
            asyncio.open_connection("127.0.0.1", port, local_addr=(f"127.0.{index % 200 + 1}.9", 0)), 5)
    except (OSError, asyncio.TimeoutError):
        return "no connection"
    try:
        writer.write(data)
        await writer.drain()
        answer = await asyncio.wait_for(reader.read(64), 2)
        return answer.split(b" ", 2)[1].decode() if answer.startswith(b"HTTP/1.1 ") else "closed"
    except (OSError, asyncio.TimeoutError, IndexError):
        return "no answer"
    finally:
        writer.close()


async def malformed(port, code, count):
    rng = random.Random(20270103)
    outcomes = {}
    for start in range(0, count, 50):
        batch = [malformed_request(code, rng) for _ in range(min(50, count - start))]
        for outcome in await asyncio.gather(*(one_malformed(port, d, start + i) for i, d in enumerate(batch))):
            outcomes[outcome] = outcomes.get(outcome, 0) + 1
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    writer.write(f"GET /api/queue HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer {code}\r\n\r\n".encode())
    status, body = await read_answer(reader)
    writer.close()
    print(f"malformed: {count} requests, outcomes {dict(sorted(outcomes.items()))}; "
          f"afterwards GET /api/queue answered {status} with {len(body)} bytes")
    return 0 if status == 200 else 1


def main():
    mode = sys.argv[1]
    port, code = int(sys.argv[2]), sys.argv[3]
    if mode == "search":
        seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 10
        connections = int(sys.argv[6]) if len(sys.argv) > 6 else 50
        per_second = float(sys.argv[7]) if len(sys.argv) > 7 else 5
        asyncio.run(search(port, code, sys.argv[4], seconds, connections, per_second))
        return 0
    return asyncio.run(malformed(port, code, int(sys.argv[4]) if len(sys.argv) > 4 else 2000))


if __name__ == "__main__":
    sys.exit(main())
