#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_link_replies and fuzz_flash_writer.

A link seed is an operation byte (bits 0-1: 0 handshake, 1 read, 2 write,
3 flash; bits 2-3: the port's own failure, 0 none, 1 open fails, 2 one write
fails, 3 the device vanishes, the last two followed by a byte: the write it
happens at, less one) and the radio's answers: a header byte (bit 7: follows
the previous answer at once; bits 0..6: delay in 20 ms steps), a length byte
and the bytes.
The tool's commands go a character a write, and every write takes the next
answer that waits for one, so "03" CR takes three answers.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def answer(data=b"", delay_steps=1, chained=False):
    return bytes([(0x80 if chained else 0) | delay_steps, len(data)]) + bytes(data)


ACK = answer(b"\x06")
NOTHING = answer(b"")


def command(reply=ACK):
    # A two-character command and CR: the first character's write gets the reply.
    return reply + NOTHING + NOTHING


def read_packet(index):
    address = 0xC200 + 64 * index
    data = bytes((index * 64 + j) % 256 for j in range(64))
    return bytes([address >> 8, address & 0xFF]) + data + b"\xCC\x0D"


def read_stream(packets, end=True):
    out = answer(b"\x06")  # to "0" of "02" CR; the packets follow it
    out += answer(read_packet(0), 15, chained=True) if packets else b""
    for i in range(1, packets):
        out += answer(read_packet(i), 8, chained=True)
    if end:
        out += answer(b"\xFF", 8, chained=True)
    return out


def transfer(replies):
    return b"".join(answer(r) for r in replies)


OPEN_FAILS, WRITE_FAILS, DEVICE_VANISHES = 1, 2, 3


def operation(kind, fault=0, at_write=None):
    """The first byte, and the write of the fault when it has one (from 1)."""
    head = bytes([kind | fault << 2])
    return head if at_write is None else head + bytes([at_write - 1])


# The tool's writes: "Z", then a command's three characters, then a packet a write.
FIRST_PACKET_WRITE = 5


seeds = {
    "link_replies": {
        "handshake_at_once": b"\x00" + ACK,
        "handshake_on_fallback": b"\x00" + NOTHING + NOTHING + NOTHING + answer(b"\x06", 10),
        "handshake_other_bytes": b"\x00" + answer(b"\x15\x15") + answer(b"\x00"),
        "read_three_packets": b"\x01" + ACK + read_stream(3),
        "read_end_at_once": b"\x01" + ACK + read_stream(0),
        "read_stops_midway": b"\x01" + ACK + read_stream(2, end=False),
        "read_partial_packet": b"\x01" + ACK + answer(b"\x06") + answer(read_packet(0)[:20], 15, chained=True),
        "write_all_accepted": b"\x02" + ACK + command() + transfer([b"\x06"] * 54),
        "write_rejected_twice": b"\x02" + ACK + command() + transfer([b"\x06", b"\x15", b"\x15", b"\x06"]),
        "write_aborted": b"\x02" + ACK + command() + transfer([b"\x06", b"\x06", b"\x00"]),
        "write_sync_lost": b"\x02" + ACK + command() + transfer([b"\x06", b"\x17"]),
        "write_double_ack": b"\x02" + ACK + command() + transfer([b"\x06\x06"] * 3),
        "write_refused": b"\x02" + ACK + command(answer(b"\x15")),
        "flash_all_accepted": b"\x03" + ACK + command() + transfer([b"\x06"] * 5),
        "flash_silent": b"\x03" + ACK + command(),
        # Reads past 54 packets, up to the most a read takes and one more.
        "read_55_packets": b"\x01" + ACK + read_stream(55),
        "read_101_packets": b"\x01" + ACK + read_stream(101),
        "read_101_packets_no_end": b"\x01" + ACK + read_stream(101, end=False),
        "read_102_packets": b"\x01" + ACK + read_stream(102),
        # The port fails, not the radio.
        "read_port_will_not_open": operation(1, OPEN_FAILS) + ACK + read_stream(3),
        "write_port_fails_mid_packet": operation(2, WRITE_FAILS, FIRST_PACKET_WRITE + 10)
        + ACK + command() + transfer([b"\x06"] * 54),
        "write_device_vanishes": operation(2, DEVICE_VANISHES, FIRST_PACKET_WRITE + 3)
        + ACK + command() + transfer([b"\x06"] * 54),
        "read_device_vanishes_at_command": operation(1, DEVICE_VANISHES, 3) + ACK + read_stream(3),
        "flash_port_fails_mid_packet": operation(3, WRITE_FAILS, FIRST_PACKET_WRITE + 2)
        + ACK + command() + transfer([b"\x06"] * 5),
        "handshake_device_vanishes": operation(0, DEVICE_VANISHES, 1) + ACK,
    },
    "flash_writer": {
        "version_and_firmware": b"1.03 " + bytes(range(256)) * 2,
        "one_byte": b"2.00 \x42",
    },
}

for target, files in seeds.items():
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)
