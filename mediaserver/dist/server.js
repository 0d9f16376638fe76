import { DisconnectReason, LeaveRequest, LeaveRequest_Action, SignalRequest, SignalResponse } from '@livekit/protocol';
import { createServer } from 'node:http';
import { TokenVerifier } from 'livekit-server-sdk';
import { WebSocketServer } from 'ws';
import { readRoomGrant } from './room/grants.js';
import { MediaRoom } from './room/room.js';
import { decodeJoinRequest } from './signal/joinRequest.js';
const MAX_SIGNAL_BYTES = 1024 * 1024;
/**
 * The signalling endpoint on 127.0.0.1: `/rtc/v1` (the single-connection join, offer included)
 * and its `/validate` companion that clients ask after a failed upgrade.
 */
export async function startMediaServer(options) {
    const verifier = new TokenVerifier(options.keys.apiKey, options.keys.apiSecret);
    const rooms = new Map();
    const wss = new WebSocketServer({ noServer: true, maxPayload: MAX_SIGNAL_BYTES });
    const verify = async (token) => {
        if (!token)
            return null;
        try {
            return readRoomGrant(await verifier.verify(token));
        }
        catch {
            return null;
        }
    };
    const roomFor = (name) => {
        let room = rooms.get(name);
        if (!room) {
            room = new MediaRoom(name, (r) => { if (rooms.get(r.name) === r)
                rooms.delete(r.name); }, options.log);
            rooms.set(name, room);
        }
        return room;
    };
    const server = createServer((request, response) => void handleHttp(request, response));
    async function handleHttp(request, response) {
        const url = new URL(request.url ?? '/', 'http://127.0.0.1');
        // Clients read the validate answer from a web page on another origin; it carries no secret.
        response.setHeader('Access-Control-Allow-Origin', '*');
        if (request.method !== 'GET')
            return reply(response, 405, 'method not allowed');
        if (url.pathname === '/')
            return reply(response, 200, 'OK');
        if (url.pathname === '/rtc/v1/validate' || url.pathname === '/rtc/validate') {
            const grant = await verify(url.searchParams.get('access_token'));
            return grant ? reply(response, 200, 'success') : reply(response, 401, 'invalid token');
        }
        return reply(response, 404, 'not found');
    }
    server.on('upgrade', (request, socket, head) => {
        void upgrade(request, socket, head).catch((error) => {
            options.log(`[media] upgrade failed: ${error.message}`);
            socket.destroy();
        });
    });
    async function upgrade(request, socket, head) {
        const url = new URL(request.url ?? '/', 'http://127.0.0.1');
        // Only the single-connection protocol is served; the older two-connection path is not.
        if (url.pathname !== '/rtc/v1')
            return rejectUpgrade(socket, 404, 'Not Found');
        const grant = await verify(url.searchParams.get('access_token'));
        if (!grant)
            return rejectUpgrade(socket, 401, 'Unauthorized');
        const raw = url.searchParams.get('join_request');
        let joinRequest;
        try {
            joinRequest = raw ? decodeJoinRequest(raw) : undefined;
        }
        catch {
            return rejectUpgrade(socket, 400, 'Bad Request');
        }
        wss.handleUpgrade(request, socket, head, (ws) => {
            if (joinRequest?.reconnect) {
                // Sessions are not resumed: the client is told to join afresh.
                sendLeave(ws, LeaveRequest_Action.RECONNECT, DisconnectReason.STATE_MISMATCH);
                return;
            }
            accept(ws, grant, joinRequest?.publisherOffer);
        });
    }
    function accept(ws, grant, offer) {
        const session = roomFor(grant.room).join(grant, ws, offer);
        options.log(`[media] ${grant.identity} joined room ${grant.room}`);
        ws.on('message', (data, isBinary) => {
            if (!isBinary)
                return;
            let request;
            try {
                request = SignalRequest.fromBinary(new Uint8Array(data));
            }
            catch {
                return;
            }
            session.receive(request);
        });
        ws.on('close', () => {
            if (!session.isClosed)
                options.log(`[media] ${grant.identity} left room ${grant.room}`);
            session.close(DisconnectReason.CLIENT_INITIATED, false);
        });
        ws.on('error', () => ws.terminate());
    }
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(options.port, '127.0.0.1', () => resolve());
    });
    const address = server.address();
    const port = typeof address === 'object' && address ? address.port : options.port;
    return {
        port,
        url: `ws://127.0.0.1:${port}`,
        occupants: (name) => rooms.get(name)?.identities() ?? [],
        async close() {
            for (const room of [...rooms.values()])
                room.close();
            for (const client of wss.clients)
                client.terminate();
            wss.close();
            await new Promise((resolve) => server.close(() => resolve()));
        },
    };
}
function sendLeave(ws, action, reason) {
    const message = new SignalResponse({ message: { case: 'leave', value: new LeaveRequest({ action, reason, canReconnect: true }) } });
    ws.send(message.toBinary(), () => ws.close());
}
function reply(response, status, text) {
    response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
    response.end(text);
}
function rejectUpgrade(socket, status, reason) {
    socket.write(`HTTP/1.1 ${status} ${reason}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    socket.destroy();
}
//# sourceMappingURL=server.js.map