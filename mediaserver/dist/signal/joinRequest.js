import { JoinRequest, WrappedJoinRequest, WrappedJoinRequest_Compression } from '@livekit/protocol';
import { gunzipSync } from 'node:zlib';
const MAX_JOIN_REQUEST_BYTES = 256 * 1024;
/**
 * Decodes the `join_request` query value: base64url of a wrapped request whose payload may be
 * gzip-compressed. Throws on anything malformed.
 */
export function decodeJoinRequest(value) {
    const wrapped = WrappedJoinRequest.fromBinary(Buffer.from(value, 'base64url'));
    let payload = wrapped.joinRequest;
    if (wrapped.compression === WrappedJoinRequest_Compression.GZIP) {
        payload = gunzipSync(payload, { maxOutputLength: MAX_JOIN_REQUEST_BYTES });
    }
    else if (wrapped.compression !== WrappedJoinRequest_Compression.NONE) {
        throw new Error(`unsupported join request compression ${wrapped.compression}`);
    }
    return JoinRequest.fromBinary(payload);
}
//# sourceMappingURL=joinRequest.js.map