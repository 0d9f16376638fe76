import {
  RTCPeerConnection,
  RTCRtpCodecParameters,
  RTCRtpHeaderExtensionParameters,
  type RTCRtpTransceiver,
} from 'werift';

export const AUDIO_LEVEL_URI = 'urn:ietf:params:rtp-hdrext:ssrc-audio-level';
const MID_URI = 'urn:ietf:params:rtp-hdrext:sdes:mid';
const RID_URI = 'urn:ietf:params:rtp-hdrext:sdes:rtp-stream-id';
const REPAIRED_RID_URI = 'urn:ietf:params:rtp-hdrext:sdes:repaired-rtp-stream-id';

const LOOPBACK = new Set(['127.0.0.1', '::1']);

/**
 * A peer connection that only ever uses this machine's loopback: no ICE servers, sockets bound
 * to 127.0.0.1, and candidate pairs with any other remote address refused. Opus and VP8 only;
 * audio keeps the level extension (active speakers), video the ones simulcast needs.
 */
export function createLoopbackPeer(): RTCPeerConnection {
  return new RTCPeerConnection({
    bundlePolicy: 'max-bundle',
    iceServers: [],
    iceUseIpv6: false,
    iceAdditionalHostAddresses: ['127.0.0.1'],
    iceInterfaceAddresses: { udp4: '127.0.0.1' },
    iceFilterCandidatePair: (pair) => LOOPBACK.has(pair.remoteCandidate.host),
    codecs: {
      audio: [new RTCRtpCodecParameters({ mimeType: 'audio/opus', clockRate: 48000, channels: 2, payloadType: 111 })],
      video: [
        new RTCRtpCodecParameters({
          mimeType: 'video/VP8',
          clockRate: 90000,
          payloadType: 96,
          rtcpFeedback: [{ type: 'nack' }, { type: 'nack', parameter: 'pli' }, { type: 'ccm', parameter: 'fir' }],
        }),
      ],
    },
    headerExtensions: {
      audio: [
        new RTCRtpHeaderExtensionParameters({ uri: AUDIO_LEVEL_URI }),
        new RTCRtpHeaderExtensionParameters({ uri: MID_URI }),
      ],
      video: [MID_URI, RID_URI, REPAIRED_RID_URI].map((uri) => new RTCRtpHeaderExtensionParameters({ uri })),
    },
  });
}

/** The negotiated id of a header extension on a transceiver, if it was agreed. */
export function extensionId(transceiver: RTCRtpTransceiver, uri: string): number | undefined {
  return transceiver.headerExtensions.find((e) => e.uri === uri)?.id;
}
